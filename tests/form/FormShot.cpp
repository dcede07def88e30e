// Builds the main window's form in a window of a given size, switches to a page and saves a
// picture of the window, for looking at the pages:
//   form_shot <width> <height> <page> <file.png>
// <page> is a MenuPage number or a page name (Gain, InA, Out1, Comp, Delay, Matrix, Gate, Limit, Geq).

#include "UnlinkedPageHost.h"
#include "controls/Controls.h"
#include "form/FormLayout.h"
#include "form/FormNames.h"
#include "form/MainForm.h"
#include "form/PageHost.h"
#include "form/PageNavigator.h"

#include <cstdio>

#include <QApplication>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace {

using ShotHost = UnlinkedPageHost;

int PageOf(const QString& text) {
    bool number = false;
    const int page = text.toInt(&number);
    if (number) {
        return page;
    }
    for (int p = 0; p < menupage::kCount; ++p) {
        if (PageName(p).compare(text, Qt::CaseInsensitive) == 0) {
            return p;
        }
    }
    return -1;
}

// The transfer curves the main window puts into the charts when it is created.
void PutStartCurves(QWidget& form) {
    for (const char16_t* name : {u"ipComp", u"ipLimit"}) {
        if (auto* chart = FindControl<TransferChart>(&form, name)) {
            chart->AddXY(0, 20, 20);
            chart->AddXY(0, -10, -10);
            chart->AddXY(0, -10, -10);
            chart->AddXY(0, -100, -100);
            chart->AddXY(1, 19.8, 20.4);
        }
    }
    if (auto* chart = FindControl<TransferChart>(&form, u"ipGate")) {
        chart->AddXY(0, 20, 20);
        chart->AddXY(0, -90, -90);
        chart->AddXY(0, -90, -100);
        chart->AddXY(1, -89.8, -90.4);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: form_shot <width> <height> <page> <file.png>\n");
        return 2;
    }
    const QSize size(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]).toInt());
    const int page = PageOf(QString::fromLocal8Bit(argv[3]));
    if (size.isEmpty() || !menupage::IsValid(page)) {
        std::fprintf(stderr, "form_shot: bad size or page\n");
        return 2;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Narvo DSP Processor Editor V2.0"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The main window's menu titles, so the picture shows the window as the user sees it.
    auto* menus = new QMenuBar(&window);
    for (const char* title : {"File", "Link", "Copy", "Lock", "Setting ID/IP", "Test Tone", "Channel Name",
                              "Language", "Help", "About"}) {
        menus->addMenu(QString::fromLatin1(title));
    }
    layout->setMenuBar(menus);
    auto* scroller = new QScrollArea(&window);
    layout->addWidget(scroller);
    QWidget* form = InstallMainForm(*scroller);
    PutStartCurves(*form);

    ShotHost host;
    PageNavigator navigator(*form, host);
    if (auto* button = FindControl<BitmapButton>(form, QStringLiteral("rzbMenu") + PageName(page))) {
        button->SetDown(true);
        button->Click();
    }

    window.resize(size);
    window.show();
    QApplication::processEvents();
    const FormResize resize = ResizeMainForm(*scroller, size);
    QApplication::processEvents();
    if (!resize.outcome.completed) {
        std::fprintf(stderr, "form_shot: layout stopped at %s\n", qPrintable(resize.outcome.missing));
    }
    const QPixmap shot = window.grab();
    if (!shot.save(QString::fromLocal8Bit(argv[4]))) {
        std::fprintf(stderr, "form_shot: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
