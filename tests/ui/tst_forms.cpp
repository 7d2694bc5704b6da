// The forms layer on a small form of its own: guarded dispatch, activation, focus and exit,
// keypad entry, buttons and message boxes.
#include "support/MessageBoxes.h"

#include "Appearance.h"
#include "Application.h"
#include "BitBtn.h"
#include "CheckBox.h"
#include "ComboBox.h"
#include "Dialogs.h"
#include "Dispatch.h"
#include "Edit.h"
#include "Exceptions.h"
#include "Form.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Two edits, a disabled and a hidden edit, two buttons: enough to show every rule.
struct TestForm : TForm {
    TEdit *Edit1 = new TEdit(this);
    TEdit *Edit2 = new TEdit(this);
    TEdit *Disabled = new TEdit(this);
    TEdit *Hidden = new TEdit(this);
    TBitBtn *Ok = new TBitBtn(this);
    TBitBtn *Other = new TBitBtn(this);
    int activations = 0;
    int closes = 0;
    QStringList log;

    TestForm()
    {
        SetBounds(100, 100, 400, 300);
        Edit1->setGeometry(10, 10, 100, 25);
        Edit2->setGeometry(10, 40, 100, 25);
        Disabled->setGeometry(10, 70, 100, 25);
        Hidden->setGeometry(10, 100, 100, 25);
        Ok->setGeometry(10, 130, 80, 30);
        Other->setGeometry(100, 130, 80, 30);
        Disabled->setEnabled(false);
        Hidden->hide();
        SetTabOrder({Edit1, Edit2, Disabled, Hidden, Ok, Other});
        SetDefaultButton(Ok);
        SetCancelButton(Other);
        OnActivate = [this] { ++activations; };
        OnClose = [this] { ++closes; };
        Edit1->OnExit = [this] { log << u"exit1"_s; };
        Edit2->OnExit = [this] { log << u"exit2"_s; };
        Ok->OnClick = [this] { log << u"ok"_s; };
        Other->OnClick = [this] { log << u"other"_s; };
        // "+" moves on, other characters than digits are discarded.
        const auto keypad = [this](QChar &key) {
            if (key == u'+') {
                key = QChar(0);
                PostSelectNext();
            }
            if (key < u'0' || key > u'9')
                Abort();
        };
        Edit1->OnKeyPress = keypad;
        Edit2->OnKeyPress = keypad;
    }
};

// The ways text reaches a field without its key handler.
enum class Way { CtrlV, ShiftInsert, Menu, Drop, InputMethod };

QMenu *OpenMenu(QLineEdit *edit)
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            edit->mapToGlobal(QPoint(5, 5)));
    if (auto *combo = qobject_cast<QComboBox *>(edit->parentWidget());
        combo && combo->lineEdit() == edit)
        emit edit->customContextMenuRequested(QPoint(5, 5));
    else
        QApplication::sendEvent(edit, &event);
    for (QMenu *menu : edit->findChildren<QMenu *>())
        if (menu->isVisible())
            return menu;
    return nullptr;
}

QAction *MenuAction(QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions())
        if (action->text().section(u'\t', 0, 0).remove(u'&') == caption)
            return action;
    return nullptr;
}

void Arrive(QLineEdit *edit, Way way, const QString &text)
{
    QApplication::clipboard()->setText(text);
    switch (way) {
    case Way::CtrlV:
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::ShiftInsert:
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Way::Menu: {
        QMenu *menu = OpenMenu(edit);
        QVERIFY(menu);
        QAction *paste = MenuAction(menu, u"Nalepi"_s);
        QVERIFY(paste);
        paste->trigger();
        menu->close();
        break;
    }
    case Way::Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint at(edit->width() - 2, edit->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        break;
    }
    case Way::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit, &commit);
        break;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(Way)

class tst_Forms : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_app = std::make_unique<TApplication>();
        m_main = std::make_unique<TestForm>();
        m_a = std::make_unique<TestForm>();
        m_b = std::make_unique<TestForm>();
        m_main->Show();
    }
    void cleanup()
    {
        m_b.reset();
        m_a.reset();
        m_main.reset();
        m_app.reset();
    }

    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << u"Table is busy"_s << u"Table is busy."_s;
        QTest::newRow("digit") << u"Code 5"_s << u"Code 5."_s;
        QTest::newRow("full stop") << u"Done."_s << u"Done."_s;
        QTest::newRow("exclamation") << u"Stop!"_s << u"Stop!"_s;
        QTest::newRow("parenthesis") << u"(x)"_s << u"(x)"_s;
        QTest::newRow("slash") << u"a/"_s << u"a/."_s;
    }
    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        bool after = false;
        const auto boxes = AnswerBoxes([&] {
            QVERIFY(!Dispatch([&] {
                throw Exception(message);
                after = true;
            }));
        });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, shown);
        QCOMPARE(boxes[0].title, u"tst_forms"_s);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QVERIFY(!after);
    }

    void silentAbortAndStandardErrors()
    {
        QList<AnsweredBox> boxes = AnswerBoxes([] { QVERIFY(!Dispatch([] { Abort(); })); });
        QVERIFY(boxes.isEmpty());
        boxes = AnswerBoxes([] { QVERIFY(!Dispatch([] { throw std::runtime_error("bad"); })); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, u"bad."_s);
    }

    void messageBoxes()
    {
        auto boxes = AnswerBoxes([] { ShowMessage(u"MORATE"_s); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, u"tst_forms"_s);
        QCOMPARE(boxes[0].text, u"MORATE"_s);
        bool answer = true;
        boxes = AnswerBoxes([&] { answer = ConfirmMessage(u"Delete record?"_s); },
                            {QMessageBox::Cancel});
        QVERIFY(!answer);
        boxes = AnswerBoxes([&] { answer = ConfirmMessage(u"Delete record?"_s); });
        QVERIFY(answer);
        boxes = AnswerBoxes([] { ShowApplicationError(u"x"_s); });
        QCOMPARE(boxes[0].title, u"Application Error"_s);
    }

    void activationRule()
    {
        QCOMPARE(m_main->activations, 1);
        m_a->Show();
        QCOMPARE(m_a->activations, 1);
        m_b->Show();
        QCOMPARE(m_b->activations, 1);
        // A message box closing returns to b without its handler.
        AnswerBoxes([] { ShowMessage(u"x"_s); });
        QCOMPARE(m_b->activations, 1);
        QCOMPARE(QApplication::activeWindow(), m_b.get());
        // Coming back to a form from another one runs it again.
        m_a->Show();
        QCOMPARE(m_a->activations, 2);
        m_b->Show();
        QCOMPARE(m_b->activations, 2);
        // Hiding the active form activates the frontmost remaining one.
        m_b->Close();
        QCOMPARE(m_b->closes, 1);
        QVERIFY(!m_b->isVisible());
        QCOMPARE(m_a->activations, 3);
        QCOMPARE(QApplication::activeWindow(), m_a.get());
        m_a->Close();
        QCOMPARE(m_main->activations, 2);
    }

    void showsKeepState()
    {
        m_a->Show();
        m_a->Edit1->SetText(u"12"_s);
        m_a->Close();
        m_a->Show();
        QCOMPARE(m_a->Edit1->Text(), u"12"_s);
    }

    void exitRunsOnlyBetweenControlsOfOneForm()
    {
        m_a->Show();
        m_a->Edit1->SetFocus();
        QTest::keyClick(m_a->Edit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_a->Edit2);
        QCOMPARE(m_a->log, QStringList{u"exit1"_s});
        // A switch of window is no exit, and coming back is none either.
        m_b->Show();
        m_a->Show();
        QCOMPARE(m_a->log, QStringList{u"exit1"_s});
        QCOMPARE(QApplication::focusWidget(), m_a->Edit2);
        // A mouse click into another control is.
        QTest::mouseClick(m_a->Edit1, Qt::LeftButton);
        QCOMPARE(m_a->log, (QStringList{u"exit1"_s, u"exit2"_s}));
        // So is program focus while the form is inactive, once it becomes active.
        m_b->Show();
        m_a->Edit2->SetFocus();
        m_a->Show();
        QCOMPARE(m_a->log, (QStringList{u"exit1"_s, u"exit2"_s, u"exit1"_s}));
    }

    void focusSelectsWholeText()
    {
        m_a->Show();
        m_a->Edit1->SetText(u"123"_s);
        m_a->Edit2->SetText(u"456"_s);
        m_a->Edit1->SetFocus();
        QCOMPARE(m_a->Edit1->selectedText(), u"123"_s);
        QTest::keyClick(m_a->Edit1, Qt::Key_Tab);
        QCOMPARE(m_a->Edit2->selectedText(), u"456"_s);
        QTest::mouseClick(m_a->Edit1, Qt::LeftButton);
        QCOMPARE(m_a->Edit1->selectedText(), QString());
    }

    void keypadEntry()
    {
        m_a->Show();
        m_a->Edit1->SetFocus();
        QTest::keyClicks(m_a->Edit1, u"1a2-"_s);
        QCOMPARE(m_a->Edit1->Text(), u"12"_s);
        QTest::keyClick(m_a->Edit1, Qt::Key_Backspace);
        QCOMPARE(m_a->Edit1->Text(), u"12"_s);
        QTest::keyClick(m_a->Edit1, Qt::Key_Home);
        QTest::keyClick(m_a->Edit1, Qt::Key_Delete);
        QCOMPARE(m_a->Edit1->Text(), u"2"_s);
        // "+" is not typed; the move runs after the handler, skipping disabled and hidden.
        QTest::keyClick(m_a->Edit1, '+');
        QCOMPARE(QApplication::focusWidget(), m_a->Edit1);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), m_a->Edit2);
        QCOMPARE(m_a->Edit1->Text(), u"2"_s);
        QTest::keyClick(m_a->Edit2, '+');
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), m_a->Ok);
        // Wrapping from the last control to the first.
        m_a->SelectNext(m_a->Other);
        QCOMPARE(QApplication::focusWidget(), m_a->Edit1);
    }

    void upperCase()
    {
        m_a->Show();
        m_a->Edit1->OnKeyPress = nullptr;
        m_a->Edit1->SetUpperCase(true);
        m_a->Edit1->SetFocus();
        QTest::keyClicks(m_a->Edit1, u"ab '"_s);
        // Letters beyond Latin-1 arrive as text of a key event.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"č"_s);
        QApplication::sendEvent(m_a->Edit1, &press);
        QCOMPARE(m_a->Edit1->Text(), u"AB 'Č"_s);
    }

    // Text that arrives without its key handler still meets the field's rule: a digits-only
    // field keeps the digits of it, an upper-case one shows it in capitals, and any field turns
    // control characters into spaces.
    void arrivingTextIsFiltered_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("Ctrl+V") << Way::CtrlV;
        QTest::newRow("Shift+Insert") << Way::ShiftInsert;
        QTest::newRow("menu") << Way::Menu;
        QTest::newRow("drop") << Way::Drop;
        QTest::newRow("input method") << Way::InputMethod;
    }
    void arrivingTextIsFiltered()
    {
        QFETCH(Way, way);
        m_a->Show();
        TEdit *digits = m_a->Edit1;
        digits->SetDigitsOnly(true);
        digits->SetFocus();
        QTest::keyClicks(digits, u"7"_s);
        QTest::keyClick(digits, Qt::Key_End);
        Arrive(digits, way, u"AB'C+1 X\n2"_s);
        QCOMPARE(digits->Text(), u"712"_s);
        // Undo and the line's other editing keys bring back nothing that was kept out.
        QTest::keyClick(digits, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(digits->Text().contains(QRegularExpression(u"^[0-9]*$"_s)));
        QTest::keyClick(digits, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(digits->Text().contains(QRegularExpression(u"^[0-9]*$"_s)));
        QTest::keyClick(digits, Qt::Key_Home);
        QTest::keyClick(digits, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(digits->Text().contains(QRegularExpression(u"^[0-9]*$"_s)));

        TEdit *upper = m_a->Edit2;
        upper->OnKeyPress = nullptr;
        upper->SetUpperCase(true);
        upper->SetFocus();
        Arrive(upper, way,
               u"ab\tc\x01"
               "d\x7f"_s);
        QCOMPARE(upper->Text(), u"AB C D "_s);

        // The return reason's kind of field: an editable list.
        TComboBox combo(m_a.get());
        combo.show();
        combo.SetFocus();
        Arrive(combo.lineEdit(), way, u"Ne\nvratio\t\x01"_s);
        QCOMPARE(combo.Text(), u"Ne vratio  "_s);
    }

    // The program's own texts pass as they are: a day text in a digits-only field.
    void programTextPasses()
    {
        m_a->Edit1->SetDigitsOnly(true);
        m_a->Edit1->SetText(u"22.12.26."_s);
        QCOMPARE(m_a->Edit1->Text(), u"22.12.26."_s);
    }

    // The edit commands' menu speaks the operators' language.
    void editMenuInSerbian()
    {
        m_a->Show();
        m_a->Edit1->SetText(u"12"_s);
        m_a->Edit1->SetFocus();
        TComboBox combo(m_a.get());
        combo.show();
        for (QLineEdit *edit : {static_cast<QLineEdit *>(m_a->Edit1), combo.lineEdit()}) {
            QMenu *menu = OpenMenu(edit);
            QVERIFY(menu);
            QStringList captions;
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    captions << action->text().section(u'\t', 0, 0).remove(u'&');
            QCOMPARE(captions, (QStringList{u"Opozovi"_s, u"Ponovi"_s, u"Iseci"_s, u"Kopiraj"_s,
                                            u"Nalepi"_s, u"Obrisi"_s, u"Izaberi sve"_s}));
            menu->close();
        }
    }

    // The editable list suggests without completing: a typed text stays as typed and the first
    // Enter presses the default button.
    void editableListDoesNotComplete()
    {
        m_a->Show();
        TComboBox combo(m_a.get());
        combo.addItems({u"Otputovao"_s, u"Odseljen"_s, u"Nepoznat"_s});
        combo.SetText(QString());
        combo.show();
        combo.SetFocus();
        QTest::keyClicks(&combo, u"Ne"_s);
        QCOMPARE(combo.Text(), u"Ne"_s);
        QTest::keyClick(&combo, Qt::Key_Return);
        QCOMPARE(m_a->log.count(u"ok"_s), 1);
        QCOMPARE(combo.Text(), u"Ne"_s);
        combo.SetText(QString());
        QTest::keyClicks(&combo, u"odseljen"_s);
        QTest::keyClick(&combo, Qt::Key_Return);
        QCOMPARE(combo.Text(), u"odseljen"_s);
        QCOMPARE(m_a->log.count(u"ok"_s), 2);
    }

    // Coming back with its window after a message box, the field keeps its text unselected,
    // so the next key does not replace it.
    void messageBoxKeepsTheSelection()
    {
        m_a->Show();
        m_a->Edit1->SetText(u"123"_s);
        m_a->Edit1->SetFocus();
        QTest::keyClick(m_a->Edit1, Qt::Key_End);
        QVERIFY(!m_a->Edit1->hasSelectedText());
        AnswerBoxes([] { ShowMessage(u"x"_s); });
        QCOMPARE(QApplication::focusWidget(), m_a->Edit1);
        QVERIFY(!m_a->Edit1->hasSelectedText());
        QTest::keyClick(m_a->Edit1, '4');
        QCOMPARE(m_a->Edit1->Text(), u"1234"_s);
        // A switch to another form and back neither.
        m_b->Show();
        m_a->Show();
        QCOMPARE(QApplication::focusWidget(), m_a->Edit1);
        QVERIFY(!m_a->Edit1->hasSelectedText());
    }

    // A disabled caption on silver is drawn in the shadow grey with a white emboss, not in a
    // grey that nearly matches the silver.
    void disabledCaptionReadable()
    {
        m_a->Show();
        TCheckBox box(m_a.get());
        box.setText(u"ARS"_s);
        box.setGeometry(200, 10, 120, 25);
        SetSilver(&box);
        box.setEnabled(false);
        box.show();
        const QImage image = box.grab().toImage();
        // Right of the indicator: the caption only.
        const int from = box.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box) + 2;
        int darkest = 255;
        int lightest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = from; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                darkest = std::min(darkest, qGray(c.rgb()));
                lightest = std::max(lightest, qGray(c.rgb()));
            }
        QVERIFY2(darkest <= 140, qPrintable(QString::number(darkest)));
        // The emboss: pixels far lighter than the silver.
        QVERIFY2(lightest >= 235, qPrintable(QString::number(lightest)));
    }

    void defaultAndCancelButtons()
    {
        m_a->Show();
        m_a->Edit1->SetFocus();
        QTest::keyClick(m_a->Edit1, Qt::Key_Return);
        QCOMPARE(m_a->log, QStringList{u"ok"_s});
        m_a->log.clear();
        QTest::keyClick(m_a->Edit1, Qt::Key_Escape);
        QCOMPARE(m_a->log, QStringList{u"other"_s});
        m_a->log.clear();
        // Enter and Space on a focused button press that button.
        m_a->Other->SetFocus();
        m_a->log.clear();
        QTest::keyClick(m_a->Other, Qt::Key_Return);
        QCOMPARE(m_a->log, QStringList{u"other"_s});
        QTest::keyClick(m_a->Other, Qt::Key_Space);
        QCOMPARE(m_a->log, (QStringList{u"other"_s, u"other"_s}));
    }

    void closingTheMainFormEndsTheLoop()
    {
        m_a->Show();
        QTimer::singleShot(0, m_main.get(), [this] { m_main->close(); });
        QCOMPARE(Application->Run(), 0);
        QCOMPARE(m_a->closes, 0);
    }

private:
    std::unique_ptr<TApplication> m_app;
    std::unique_ptr<TestForm> m_main, m_a, m_b;
};

QTEST_MAIN(tst_Forms)
#include "tst_forms.moc"
