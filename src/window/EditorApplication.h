#pragma once

#include <functional>

#include <QApplication>
#include <QString>

// The application object. An exception that a handler lets escape into the event loop is shown
// and ends the loop with exit status 1, instead of ending the program without a word.
class EditorApplication : public QApplication {
public:
    using FatalHandler = std::function<void(const QString& text)>;

    EditorApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // How a fatal error is shown: a message box by default; tests record it instead.
    static void SetFatalHandler(FatalHandler handler);
    static void ShowFatal(const QString& text);
};
