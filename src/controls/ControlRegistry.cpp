/*
 * Keeps one registry per root object in a static map and answers name look-ups from a case-folded
 * index of the root's descendants. Of creates a registry on first use as a child of its root, so
 * it dies with the root, and its destructor takes it out of the map. Find tries the index first;
 * on a miss, or when it meets an entry that no longer fits, it rebuilds the index once from the
 * object tree and looks again. Lookup checks each entry against the live object, because the index
 * can fall behind renames and moves.
 */
#include "controls/ControlRegistry.h"

namespace {
// Registries by root, so finding a window's registry costs no walk over its children. Controls
// live on the user-interface thread only, and so does this map.
QHash<const QObject*, ControlRegistry*>& RegistryOfRoot() {
    static QHash<const QObject*, ControlRegistry*> registries;
    return registries;
}
} // namespace

ControlRegistry& ControlRegistry::Of(QObject& root) {
    // operator[] inserts a null entry for a root not yet seen, and the reference lets this one
    // hash look-up serve both the read and the store below.
    ControlRegistry*& registry = RegistryOfRoot()[&root];
    if (registry == nullptr) {
        registry = new ControlRegistry(root);
    }
    return *registry;
}

ControlRegistry::ControlRegistry(QObject& root) : QObject(&root), m_root(&root) {}

ControlRegistry::~ControlRegistry() {
    RegistryOfRoot().remove(m_root);
}

QObject* ControlRegistry::Find(QStringView name, const QMetaObject& kind) {
    if (name.isEmpty()) {
        return nullptr;
    }
    const QString key = name.toString().toCaseFolded();
    bool stale = false;
    // A count of zero means the index was never filled, so the cached look-up is skipped and the
    // first Find always rebuilds.
    if (m_rebuildCount > 0) {
        // A match is trusted only when no entry under the key was stale; otherwise the rebuild
        // runs, so membership and order follow the tree again.
        if (QObject* found = Lookup(key, name, kind, stale); found != nullptr && !stale) {
            return found;
        }
    }
    // A miss may mean a control created, renamed or moved since the last index: look again once.
    Rebuild();
    return Lookup(key, name, kind, stale);
}

void ControlRegistry::Rebuild() {
    m_byName.clear();
    // An empty name matches every descendant, and each list keeps findChildren's order, which
    // decides the first match among duplicates.
    const QList<QObject*> all = m_root->findChildren<QObject*>(QString(), Qt::FindChildrenRecursively);
    for (QObject* object : all) {
        // The registry itself and unnamed objects are left out; Find never asks for an empty name.
        if (object == this || object->objectName().isEmpty()) {
            continue;
        }
        m_byName[object->objectName().toCaseFolded()].append(object);
    }
    ++m_rebuildCount;
}

QObject* ControlRegistry::Lookup(const QString& key, QStringView name, const QMetaObject& kind,
                                 bool& stale) const {
    stale = false;
    const auto it = m_byName.constFind(key);
    if (it == m_byName.constEnd()) {
        return nullptr;
    }
    QObject* match = nullptr;
    // The walk continues past a match so that `stale` reports on the whole list.
    for (const QPointer<QObject>& entry : *it) {
        QObject* object = entry.data();
        // An entry fails when its object was destroyed, renamed so that it no longer equals the
        // asked name, or moved out from under the root.
        if (object == nullptr || QStringView(object->objectName()).compare(name, Qt::CaseInsensitive) != 0 ||
            !IsBelowRoot(object)) {
            stale = true;
            continue;
        }
        // An object of the right name but the wrong kind is passed over without counting as stale.
        if (match == nullptr && object->metaObject()->inherits(&kind)) {
            match = object;
        }
    }
    return match;
}

bool ControlRegistry::IsBelowRoot(const QObject* object) const {
    // The walk starts at the parent, so the root never counts as below itself.
    for (const QObject* p = object->parent(); p != nullptr; p = p->parent()) {
        if (p == m_root) {
            return true;
        }
    }
    return false;
}
