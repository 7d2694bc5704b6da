// The forms layer under a real window manager (openbox on a private Xvfb), driven by real key
// events from the X server: restoring minimised windows, the activation rule as the window
// system moves the activation, and outer window sizes from the real frame.
#include "support/WindowSystem.h"

#include "Application.h"
#include "Edit.h"
#include "Form.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

PrivateWindowSystem *windowSystem = nullptr;

struct KeyForm : TForm {
    TEdit *Edit1 = new TEdit(this);
    int activations = 0;
    KeyForm(int left, int top)
    {
        SetBounds(left, top, 400, 300);
        Edit1->setGeometry(10, 10, 150, 25);
        SetTabOrder({Edit1});
        OnActivate = [this] {
            ++activations;
            Edit1->SetFocus();
        };
    }
};

QString WindowId(QWidget *window)
{
    return QString::number(window->winId());
}

// Keys through the X server to whatever window has its keyboard focus.
void RealKeys(const QStringList &keys)
{
    windowSystem->Run(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"20"_s} + keys);
}

} // namespace

class tst_WindowSystem : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_app = std::make_unique<TApplication>();
        m_main = std::make_unique<KeyForm>(50, 50);
        m_other = std::make_unique<KeyForm>(500, 100);
        m_main->Show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }
    void cleanup()
    {
        m_other.reset();
        m_main.reset();
        m_app.reset();
    }

    // The outer size is the one given, the real frame included.
    void outerSizeFromTheRealFrame()
    {
        m_other->SetBounds(500, 100, 979, 563);
        m_other->Show();
        QVERIFY(QTest::qWaitForWindowActive(m_other.get()));
        const QStringList extents =
            windowSystem
                ->Run(u"xprop"_s, {u"-id"_s, WindowId(m_other.get()), u"_NET_FRAME_EXTENTS"_s})
                .section(u'=', 1)
                .split(u',');
        QCOMPARE(extents.size(), 4);
        int sides[4];
        for (int i = 0; i < 4; ++i)
            sides[i] = extents[i].trimmed().toInt();
        QVERIFY(QTest::qWaitFor([&] {
            return m_other->width() + sides[0] + sides[1] == 979 &&
                   m_other->height() + sides[2] + sides[3] == 563;
        }));
        QCOMPARE(m_other->frameGeometry().size(), QSize(979, 563));
    }

    // "+" in one form shows a minimised other form: it comes back, gets the keyboard, and the
    // next keys land in it.
    void showRestoresMinimisedForm()
    {
        m_main->Edit1->OnKeyPress = [this](QChar &key) {
            if (key == u'+') {
                key = QChar(0);
                m_other->Show();
            }
        };
        m_other->Show();
        QVERIFY(QTest::qWaitForWindowActive(m_other.get()));
        m_other->showMinimized();
        QVERIFY(QTest::qWaitFor([&] { return m_other->isMinimized(); }));
        m_main->Show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        const int before = m_other->activations;
        m_other->Edit1->SetText(QString());

        RealKeys({u"plus"_s});
        QVERIFY(QTest::qWaitFor([&] { return m_other->activations > before; }));
        QVERIFY(!m_other->isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(m_other.get()));
        QCOMPARE(Application->ActiveWindow(), m_other.get());
        RealKeys({u"7"_s, u"7"_s});
        QVERIFY(QTest::qWaitFor([&] { return m_other->Edit1->Text() == u"77"_s; }));
        QCOMPARE(m_main->Edit1->Text(), QString());
    }

    // Minimising the active form activates the next; the operator restoring it (as a task bar
    // does) runs its activation handler.
    void operatorRestoreRunsActivation()
    {
        m_other->Show();
        QVERIFY(QTest::qWaitForWindowActive(m_other.get()));
        const int mainBefore = m_main->activations;
        windowSystem->Run(u"xdotool"_s, {u"windowminimize"_s, WindowId(m_other.get())});
        QVERIFY(QTest::qWaitFor([&] { return m_other->isMinimized(); }));
        QVERIFY(QTest::qWaitFor([&] { return Application->ActiveWindow() == m_main.get(); }));
        QCOMPARE(m_main->activations, mainBefore + 1);

        const int before = m_other->activations;
        windowSystem->Run(u"xdotool"_s, {u"windowactivate"_s, WindowId(m_other.get())});
        QVERIFY(QTest::qWaitFor([&] { return m_other->activations == before + 1; }));
        QVERIFY(!m_other->isMinimized());
        QCOMPARE(Application->ActiveWindow(), m_other.get());
        RealKeys({u"5"_s});
        QVERIFY(QTest::qWaitFor([&] { return m_other->Edit1->Text().endsWith(u'5'); }));
    }

    // The middle button pastes the X selection: a digits-only field keeps its digits.
    void middleButtonPasteKeepsDigits()
    {
        TEdit *edit = m_main->Edit1;
        edit->SetDigitsOnly(true);
        edit->SetText(QString());
        QApplication::clipboard()->setText(u"AB'C+1 X2"_s, QClipboard::Selection);
        const QPoint at = edit->mapTo(m_main.get(), edit->rect().center());
        windowSystem->Run(u"xdotool"_s,
                          {u"mousemove"_s, u"--window"_s, WindowId(m_main.get()),
                           QString::number(at.x()), QString::number(at.y()), u"click"_s, u"2"_s});
        QVERIFY(QTest::qWaitFor([&] { return !edit->Text().isEmpty(); }));
        QCOMPARE(edit->Text(), u"12"_s);
    }

private:
    std::unique_ptr<TApplication> m_app;
    std::unique_ptr<KeyForm> m_main, m_other;
};

int main(int argc, char *argv[])
{
    return RunOnWindowSystem<tst_WindowSystem>(argc, argv, windowSystem);
}

#include "tst_windowsystem.moc"
