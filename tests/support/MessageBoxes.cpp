/*
 * Keeps tests from hanging on modal message boxes. A watcher, started with the application object,
 * looks over the top-level windows on a timer and hands each visible message box to the answerer
 * currently alive, which records it and presses a button. With no answerer alive, the watcher
 * times the box and aborts the run. AnswerBoxes wraps one action in an answerer and returns what
 * was recorded.
 */
#include "MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QTimer>

namespace {

// The answerer made last, or null; the watcher reads it on every tick. It does not own the object.
BoxAnswerer *current = nullptr;

// The offscreen platform says so whenever a window is raised; that is expected noise here.
QtMessageHandler previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1StringView("This plugin does not support")))
        return;
    // Everything else goes on to the test library's handler, so that its own treatment of messages
    // still works.
    previousHandler(type, context, message);
}

// Looks for open message boxes every few milliseconds, also inside their own event loops.
class BoxWatcher : public QObject {
public:
    explicit BoxWatcher(QObject *parent)
        : QObject(parent)
    {
        // Installed here, after the test library has installed its own handler.
        previousHandler = qInstallMessageHandler(QuietHandler);
        auto *timer = new QTimer(this);
        timer->setInterval(5);
        connect(timer, &QTimer::timeout, this, &BoxWatcher::Look);
        timer->start();
    }

private:
    void Look()
    {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            if (current) {
                current->Answer(box);
                continue;
            }
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            // A box not seen before gets a 0 entry here, which the next lines replace with the
            // current time. If it is still open more than 3000 ms later, the run ends with its
            // title and text.
            qint64 &since = m_seen[box];
            if (since == 0)
                since = now;
            else if (now - since > 3000)
                qFatal("A message box was left open: \"%s\" - \"%s\"",
                       qPrintable(box->windowTitle()), qPrintable(box->text()));
        }
    }

    QHash<QMessageBox *, qint64> m_seen;
};

void InstallWatcher()
{
    // Owned by the application object, which may be a plain QCoreApplication here.
    QCoreApplication *app = QCoreApplication::instance();
    // Put off until the event loop runs, by which time the test library has set its handler.
    QTimer::singleShot(0, app, [app] { new BoxWatcher(app); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatcher)

BoxAnswerer::BoxAnswerer(QList<QMessageBox::StandardButton> answers)
    : m_answers(std::move(answers))
{
    current = this;
}

BoxAnswerer::~BoxAnswerer()
{
    // A newer answerer may have taken over, and must not be switched off by an older one.
    if (current == this)
        current = nullptr;
}

QStringList BoxAnswerer::Texts() const
{
    QStringList texts;
    for (const AnsweredBox &b : m_boxes)
        texts << b.text;
    return texts;
}

void BoxAnswerer::Answer(QMessageBox *box)
{
    // The box stays visible for further ticks until its click is carried out; without this mark it
    // would be recorded twice and use up two answers.
    if (box->property("dostava_answered").toBool())
        return;
    box->setProperty("dostava_answered", true);
    m_boxes.append({box->windowTitle(), box->text(), box->icon()});
    const QMessageBox::StandardButton answer =
        m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
    QPointer<QMessageBox> guarded(box);
    // Clicked from the event loop, not from within the watcher's pass over the windows. If the box
    // has no such button, it is closed with the answer as its result.
    QTimer::singleShot(0, box, [guarded, answer] {
        if (!guarded)
            return;
        if (QAbstractButton *button = guarded->button(answer))
            button->click();
        else
            guarded->done(answer);
    });
}

QList<AnsweredBox> AnswerBoxes(const std::function<void()> &action,
                               QList<QMessageBox::StandardButton> answers)
{
    BoxAnswerer answerer(std::move(answers));
    action();
    return answerer.Boxes();
}
