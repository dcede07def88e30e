#pragma once

#include "window/TfmMain.h"

#include <memory>

#include <QString>

class SingleInstance;

// Names travel to and from the processor in the code page of the interface's language: GBK while
// the interface is Chinese, Windows-1252 otherwise. The names are kept as bytes and shown again on
// every change, so the choice loses nothing.
void ChooseNameCodePage(const QString& language);

// This machine's pieces for the main window: hidapi for USB, the system's serial ports, the file
// system for the preset and unit files, and the names' code page. The form and the network
// candidate are the caller's.
MainWindowOptions MachineOptions();

// What the entry point hands the main window: this machine's pieces and the whole form.
MainWindowOptions EditorOptions();

// One editor per user and display. Claims the display first; when no other editor runs there it
// makes the main window and its dialogs, and a later start on the display brings that window to
// the front. When another editor runs, it has been asked to show itself and nothing is made.
class EditorStart {
public:
    // instanceName: the single-instance socket; empty for the per-user default.
    explicit EditorStart(MainWindowOptions options, const QString& instanceName = {});
    ~EditorStart();
    EditorStart(const EditorStart&) = delete;
    EditorStart& operator=(const EditorStart&) = delete;

    // The main window, not shown yet; null when another editor runs on this display.
    TfmMain* Window() const { return m_window.get(); }

private:
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<TfmMain> m_window; // made after the claim, ends before it
};
