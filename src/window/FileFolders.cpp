/*
 * Two slots, chosen by Slot, hold the last folder for each file kind. StartFolder checks each
 * candidate against the file system at the time of the call.
 */
#include "window/FileFolders.h"

#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

size_t Slot(SettingsFileKind kind) {
    // Unit uses slot 1 and every other kind uses slot 0, matching the two entries of m_last.
    return kind == SettingsFileKind::Unit ? 1 : 0;
}

bool IsFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

FileFolders::FileFolders(Folders user) : m_user(std::move(user)) {}

FileFolders::Folders FileFolders::UserFolders() {
    return {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()};
}

QString FileFolders::StartFolder(SettingsFileKind kind) const {
    // Checked in order on each call, so a remembered folder deleted since then falls through to
    // documents, then home. An empty result means none of them exists.
    for (const QString* folder : {&m_last[Slot(kind)], &m_user.documents, &m_user.home}) {
        if (IsFolder(*folder)) {
            return *folder;
        }
    }
    return {};
}

void FileFolders::Remember(SettingsFileKind kind, const QString& chosenFile) {
    if (chosenFile.isEmpty()) {
        return;
    }
    // Keeps the file's absolute folder, not the file; for example "/a/b/c.set" remembers "/a/b".
    m_last[Slot(kind)] = QFileInfo(chosenFile).absolutePath();
}
