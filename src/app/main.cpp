#include <QApplication>
#include <QMainWindow>

// Placeholder entry point until the main window lands.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Narvo DSP Processor Editor V1.0"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Narvo DSP Processor Editor V2.0"));
    window.resize(1118, 720);
    window.show();
    return QApplication::exec();
}
