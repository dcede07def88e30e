#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>

// Name index of the objects below one root (a window or form). Handlers look controls up by name
// on every event, so a linear walk over the ~1000 controls of the main window is too slow; the
// index maps case-folded names to objects and is rebuilt when a look-up misses or meets an entry
// that no longer fits (renamed, moved out of the root, destroyed). Names are unique within a root,
// as the editor builds them; with duplicates the first match in tree order wins.
//
// The registry lives as a hidden child object of its root and dies with it.
class ControlRegistry : public QObject {
    Q_OBJECT

public:
    // The registry of `root`, created on first use.
    static ControlRegistry& Of(QObject& root);
    ~ControlRegistry() override;

    // The first object below the root whose name equals `name`, ignoring case, and whose class
    // inherits `kind`; nullptr when there is none.
    QObject* Find(QStringView name, const QMetaObject& kind);

    // Re-reads the tree below the root. Find calls it itself; exposed for tests and benchmarks.
    void Rebuild();

    int GetRebuildCount() const { return m_rebuildCount; }

private:
    explicit ControlRegistry(QObject& root);

    // The match for `key`, or nullptr; `stale` is set when an entry no longer fits.
    QObject* Lookup(const QString& key, QStringView name, const QMetaObject& kind, bool& stale) const;
    bool IsBelowRoot(const QObject* object) const;

    QObject* m_root;
    QHash<QString, QList<QPointer<QObject>>> m_byName;
    int m_rebuildCount = 0;
};
