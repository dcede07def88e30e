#pragma once

#include "connection/PresetCommandsHost.h"

#include <array>

#include <QString>

// The folder each kind of file dialog opens in: the folder of the file of that kind chosen last
// (opened or saved) while it still exists, else the user's documents folder, else the home folder.
// Never the program's own folder: installed, that is a system folder the user cannot write.
class FileFolders {
public:
    struct Folders {
        QString documents;
        QString home;
    };
    // The user's documents and home folders of this session.
    static Folders UserFolders();

    // Tests give folders of their own.
    explicit FileFolders(Folders user = UserFolders());

    // Where a dialog for this kind of file opens.
    QString StartFolder(SettingsFileKind kind) const;
    // A file of this kind was chosen in a dialog: its folder is where the next dialog opens.
    void Remember(SettingsFileKind kind, const QString& chosenFile);

private:
    Folders m_user;
    std::array<QString, 2> m_last; // by SettingsFileKind
};
