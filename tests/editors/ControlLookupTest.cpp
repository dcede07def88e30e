#include "EditorFixture.h"
#include "controls/ControlRegistry.h"
#include "controls/Controls.h"
#include "controls/OneShotTimer.h"
#include "form/FormNames.h"
#include "support/WaitLimit.h"

#include <map>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every name the editors look up on the real form, with the kind each look-up asks for, gathered
// while they attach, show images on every page and handle a touch of every control on the form.
struct LookupRig {
    BuiltForm form;
    FakeEditorHost host;
    ContextModelHost modelHost;
    LUnitControl model{modelHost};
    EditorSet editors{*form.root, host};
    std::map<QString, const QMetaObject*> lookups; // case-folded name -> kind asked for last

    LookupRig() {
        editors.Context().SetLookupRecorder([this](QStringView name, const QMetaObject& kind) {
            lookups[name.toString().toCaseFolded()] = &kind;
        });
        modelHost.context = &editors.Context();
        editors.Context().SetModel(&model);
        editors.Context().CreatePlots();
        editors.Attach();
    }

    void ShowOnEveryPage() {
        for (int page = 0; page < menupage::kCount; ++page) {
            host.currentPage = page;
            editors.ShowUnitImage();
        }
        editors.ShowNames();
    }

    // What a user does to each control once: a press and release of the left button in its
    // middle (and near the top, for the up-downs), a slider moved a step, a box stepped with the
    // arrow keys and confirmed; then every redraw timer the editors use runs out.
    void TouchEveryControl() {
        const auto widgets = form.root->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if (w->objectName().isEmpty()) {
                continue;
            }
            if (auto* slider = qobject_cast<Slider*>(w)) {
                slider->SetPosition(slider->GetPosition() < slider->GetMax() ? slider->GetPosition() + 1
                                                                             : slider->GetPosition() - 1);
            } else if (auto* box = qobject_cast<ValueBox*>(w)) {
                for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}) {
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                    QApplication::sendEvent(box, &press);
                }
            } else if (qobject_cast<QComboBox*>(w) == nullptr) { // a press would open its list
                Press(w, QPoint(w->width() / 2, w->height() / 2));
                if (qobject_cast<UpDown*>(w) != nullptr) {
                    Press(w, QPoint(w->width() / 2, 1));
                }
            }
        }
        for (OneShotTimer* timer : form.root->findChildren<OneShotTimer*>()) {
            if (timer->IsEnabled()) {
                EXPECT_TRUE(QTest::qWaitFor([timer] { return !timer->IsRunning(); }, kWaitLimitMs))
                    << timer->objectName().toStdString();
            }
        }
    }

    static void Press(QWidget* w, QPoint at) {
        const QPointF local(at);
        const QPointF global(w->mapToGlobal(at));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }

    // The names looked up that the form has no control of the kind asked for, with what it has.
    std::vector<std::string> Missing() const {
        std::vector<std::string> missing;
        ControlRegistry& registry = ControlRegistry::Of(*form.root);
        for (const auto& [name, kind] : lookups) {
            if (registry.Find(name, *kind) != nullptr) {
                continue;
            }
            const QObject* other = registry.Find(name, QObject::staticMetaObject);
            missing.push_back(name.toStdString() + " (" + kind->className() + " asked, " +
                              (other != nullptr ? std::string(other->metaObject()->className()) + " found)"
                                                : std::string("none found)")));
        }
        return missing;
    }
};

TEST(ControlLookup, EveryControlAnEditorLooksUpIsOnTheFormWithTheKindItAsksFor) {
    LookupRig rig;
    rig.ShowOnEveryPage();
    const size_t shownByImages = rig.lookups.size();
    rig.TouchEveryControl();
    // The touch reached the handlers: they looked up names the images do not.
    EXPECT_GT(rig.lookups.size(), shownByImages);
    EXPECT_EQ(rig.Missing(), std::vector<std::string>{});
}

TEST(ControlLookup, ARenamedControlIsNamed) {
    LookupRig rig;
    rig.form.root->findChild<QWidget*>(QStringLiteral("isGainOut3"))
        ->setObjectName(QStringLiteral("isGainOut3x"));
    rig.ShowOnEveryPage();
    EXPECT_EQ(rig.Missing(), std::vector<std::string>{"isgainout3 (Slider asked, none found)"});
}

} // namespace
