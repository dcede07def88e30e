#include "window/TfmMain.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

using Handler = void (TfmMain::*)();

// One row per item of the main menu, in menu order. A row with no name is a separator.
struct MenuRow {
    const char* name;
    const char* parent; // null: an item of the menu bar
    bool shown;
    Handler handler;
    int tag;
    const char* fixedText; // items with a text that no language changes
};

constexpr MenuRow kMenu[] = {
    {"File", nullptr, true, nullptr, 0, nullptr},
    {"Open", "File", true, &TfmMain::OpenClick, 0, nullptr},
    {"Save", "File", true, &TfmMain::SaveClick, 0, nullptr},
    {nullptr, "File", true, nullptr, 0, nullptr},
    {"Upload", "File", true, &TfmMain::UploadClick, 0, nullptr},
    {"Download", "File", true, &TfmMain::DownloadClick, 0, nullptr},
    {nullptr, "File", false, nullptr, 0, nullptr},
    {"FactoryDefault", "File", false, &TfmMain::FactoryDefaultClick, 0, nullptr},
    {nullptr, "File", true, nullptr, 0, nullptr},
    {"Exit", "File", true, &TfmMain::ExitClick, 0, nullptr},
    {"Link", nullptr, true, &TfmMain::LinkClick, 0, nullptr},
    {"Copy", nullptr, true, &TfmMain::CopyClick, 0, nullptr},
    {"Lock", nullptr, true, &TfmMain::LockClick, 0, nullptr},
    {"SettingID", nullptr, false, &TfmMain::SettingIDClick, 0, nullptr},
    {"NetworkSetup", nullptr, false, &TfmMain::NetworkSetupClick, 0, nullptr},
    {"TestTone", nullptr, true, &TfmMain::TestToneClick, 0, nullptr},
    {"ChNameList", nullptr, true, &TfmMain::ChNameListClick, 0, nullptr},
    {"LanguageSel", nullptr, true, nullptr, 0, nullptr},
    {"ChineseSimplified", "LanguageSel", true, nullptr, 0, nullptr},
    {"ChineseTraditional", "LanguageSel", false, nullptr, 1, nullptr},
    {"English", "LanguageSel", true, nullptr, 2, nullptr},
    {"Help", nullptr, true, nullptr, 0, nullptr},
    {"Rs232Code", "Help", true, &TfmMain::Rs232CodeClick, 0, nullptr},
    {nullptr, "Help", false, nullptr, 0, nullptr},
    {"MemoShow", "Help", false, &TfmMain::MemoShowClick, 0, "Memo Show"},
    {"HidData", "Help", false, &TfmMain::HidDataClick, 0, "HidData"},
    {"LockSetup", "Help", false, &TfmMain::LockSetupClick, 0, nullptr},
    {"BlockDiagram", nullptr, false, &TfmMain::BlockDiagramClick, 0, nullptr},
    {"Connect", nullptr, false, nullptr, 0, nullptr},
    {"Connected", "Connect", true, &TfmMain::ConnectedClick, 0, nullptr},
    {nullptr, "Connect", false, nullptr, 0, nullptr},
    {"ConnectHelp", "Connect", false, &TfmMain::ConnectHelpClick, 0, nullptr},
    {"About", nullptr, true, &TfmMain::AboutClick, 0, nullptr},
};

bool IsSubmenu(const char* name) {
    for (const MenuRow& row : kMenu) {
        if (row.parent != nullptr && name != nullptr &&
            QLatin1StringView(row.parent) == QLatin1StringView(name)) {
            return true;
        }
    }
    return false;
}

} // namespace

void TfmMain::BuildMenu() {
    QMenuBar* bar = menuBar();
    QHash<QString, QMenu*> menus;
    auto* languages = new QActionGroup(this);
    languages->setExclusive(true);

    for (const MenuRow& row : kMenu) {
        QMenu* parentMenu = row.parent != nullptr ? menus.value(QLatin1StringView(row.parent)) : nullptr;
        QAction* action = nullptr;
        if (row.name == nullptr) {
            action = parentMenu->addSeparator();
        } else if (IsSubmenu(row.name)) {
            QMenu* menu = parentMenu != nullptr ? parentMenu->addMenu(QString()) : bar->addMenu(QString());
            menu->setObjectName(QLatin1StringView(row.name));
            menus.insert(QLatin1StringView(row.name), menu);
            action = menu->menuAction();
        } else {
            action = parentMenu != nullptr ? parentMenu->addAction(QString()) : bar->addAction(QString());
        }
        if (row.name != nullptr) {
            action->setObjectName(QLatin1StringView(row.name));
            action->setProperty("Tag", row.tag);
            m_menuItems.insert(QLatin1StringView(row.name), action);
        }
        if (row.fixedText != nullptr) {
            action->setText(QLatin1StringView(row.fixedText));
        }
        action->setVisible(row.shown);
        if (row.handler != nullptr) {
            const Handler handler = row.handler;
            connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        }
        if (row.parent != nullptr && QLatin1StringView(row.parent) == QLatin1StringView("LanguageSel")) {
            action->setCheckable(true);
            languages->addAction(action);
            if (row.tag != 1) { // the traditional-Chinese item has no handler
                const int tag = row.tag;
                connect(action, &QAction::triggered, this, [this, tag] { SelectLanguageByTag(tag); });
            }
        }
    }
}
