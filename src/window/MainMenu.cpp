/*
 * Builds the main menu bar from a constant table with one row per item, in menu order. A row
 * becomes a submenu when some row names it as parent, a separator when it has no name, and a plain
 * action otherwise. Every named action is registered in m_menuItems by name, which is how MenuItem
 * finds it later. Language items are checkable and share one exclusive group, and an F10 shortcut
 * hands the keyboard to the bar through MenuBarKeys.
 */
#include "window/MenuBarKeys.h"
#include "window/MenuMnemonic.h"
#include "window/TfmMain.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {

using Handler = void (TfmMain::*)();

// One row per item of the main menu, in menu order. A row with no name is a separator.
struct MenuRow {
    const char* name;
    const char* parent; // null: an item of the menu bar
    // Visibility only; hidden rows are still built and registered by name.
    bool shown;
    // The member function run when the item is triggered; null for rows with no action of their
    // own.
    Handler handler;
    // Stored as the action's Tag property. For LanguageSel items it is also the value passed to
    // SelectLanguageByTag.
    int tag;
    const char* fixedText; // items with a text that no language changes
    char mnemonic;         // the item's key letter, unique within its menu
};

// A parent row must come before its children, because BuildMenu finds the parent menu in a map
// that fills as the rows are processed.
constexpr MenuRow kMenu[] = {
    {"File", nullptr, true, nullptr, 0, nullptr, 'F'},
    {"Open", "File", true, &TfmMain::OpenClick, 0, nullptr, 'O'},
    {"Save", "File", true, &TfmMain::SaveClick, 0, nullptr, 'S'},
    {nullptr, "File", true, nullptr, 0, nullptr, 0},
    {"Upload", "File", true, &TfmMain::UploadClick, 0, nullptr, 'U'},
    {"Download", "File", true, &TfmMain::DownloadClick, 0, nullptr, 'D'},
    {nullptr, "File", false, nullptr, 0, nullptr, 0},
    {"FactoryDefault", "File", false, &TfmMain::FactoryDefaultClick, 0, nullptr, 'F'},
    {nullptr, "File", true, nullptr, 0, nullptr, 0},
    {"Exit", "File", true, &TfmMain::ExitClick, 0, nullptr, 'E'},
    {"Link", nullptr, true, &TfmMain::LinkClick, 0, nullptr, 'L'},
    {"Copy", nullptr, true, &TfmMain::CopyClick, 0, nullptr, 'C'},
    {"Lock", nullptr, true, &TfmMain::LockClick, 0, nullptr, 'O'},
    {"SettingID", nullptr, false, &TfmMain::SettingIDClick, 0, nullptr, 'I'},
    {"NetworkSetup", nullptr, false, &TfmMain::NetworkSetupClick, 0, nullptr, 'S'},
    {"TestTone", nullptr, true, &TfmMain::TestToneClick, 0, nullptr, 'T'},
    {"ChNameList", nullptr, true, &TfmMain::ChNameListClick, 0, nullptr, 'N'},
    {"LanguageSel", nullptr, true, nullptr, 0, nullptr, 'G'},
    {"ChineseSimplified", "LanguageSel", true, nullptr, 0, nullptr, 'C'},
    {"ChineseTraditional", "LanguageSel", false, nullptr, 1, nullptr, 'T'},
    {"English", "LanguageSel", true, nullptr, 2, nullptr, 'E'},
    {"Help", nullptr, true, nullptr, 0, nullptr, 'H'},
    {"Rs232Code", "Help", true, &TfmMain::Rs232CodeClick, 0, nullptr, 'R'},
    {nullptr, "Help", false, nullptr, 0, nullptr, 0},
    {"MemoShow", "Help", false, &TfmMain::MemoShowClick, 0, "Memo Show", 'M'},
    {"HidData", "Help", false, &TfmMain::HidDataClick, 0, "HidData", 'D'},
    {"LockSetup", "Help", false, &TfmMain::LockSetupClick, 0, nullptr, 'L'},
    {"BlockDiagram", nullptr, false, &TfmMain::BlockDiagramClick, 0, nullptr, 'D'},
    {"Connect", nullptr, false, nullptr, 0, nullptr, 'E'},
    {"Connected", "Connect", true, &TfmMain::ConnectedClick, 0, nullptr, 'C'},
    {nullptr, "Connect", false, nullptr, 0, nullptr, 0},
    {"ConnectHelp", "Connect", false, &TfmMain::ConnectHelpClick, 0, nullptr, 'H'},
    {"About", nullptr, true, &TfmMain::AboutClick, 0, nullptr, 'A'},
};

// A name is a submenu if any row lists it as parent; for example, "File" is one and "Open" is not.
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
        // Null for top-level rows, whose items go straight onto the menu bar.
        QMenu* parentMenu = row.parent != nullptr ? menus.value(QLatin1StringView(row.parent)) : nullptr;
        QAction* action = nullptr;
        if (row.name == nullptr) {
            // Every separator row in the table has a parent, so parentMenu is an already built
            // menu here.
            action = parentMenu->addSeparator();
        } else if (IsSubmenu(row.name)) {
            // Created with an empty text; the caption is set later, found by name.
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
            // Only named rows are registered, so separators cannot be looked up.
            m_menuItems.insert(QLatin1StringView(row.name), action);
            menumnemonic::SetLetter(*action, QLatin1Char(row.mnemonic));
        }
        if (row.fixedText != nullptr) {
            menumnemonic::SetCaption(*action, QLatin1StringView(row.fixedText));
        }
        // Hidden rows are still created, so code can show them later by name.
        action->setVisible(row.shown);
        if (row.handler != nullptr) {
            const Handler handler = row.handler;
            // The member pointer is captured by value, so each action calls its own row's handler.
            connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        }
        // Language rows carry tags 0, 1 and 2; the exclusive group keeps only one of them checked.
        if (row.parent != nullptr && QLatin1StringView(row.parent) == QLatin1StringView("LanguageSel")) {
            action->setCheckable(true);
            languages->addAction(action);
            if (row.tag != 1) { // the traditional-Chinese item has no handler
                const int tag = row.tag;
                connect(action, &QAction::triggered, this, [this, tag] { SelectLanguageByTag(tag); });
            }
        }
    }

    // F10 gives the menu bar the keyboard, as on other desktops; the arrow keys go on from there.
    auto* keys = new MenuBarKeys(*bar);
    // WindowShortcut makes F10 work anywhere in the main window. MenuBarKeys is parented to the
    // bar, which owns it.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, keys, &MenuBarKeys::Open);
}
