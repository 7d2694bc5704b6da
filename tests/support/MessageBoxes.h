#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

// A message box as the test saw it.
struct AnsweredBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers every message box that opens while it lives, in order, with the next of `answers`
// (OK once they are used up). A box that opens while no answerer lives ends the test run within
// a few seconds instead of hanging it.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QList<QMessageBox::StandardButton> answers = {});
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer &) = delete;
    BoxAnswerer &operator=(const BoxAnswerer &) = delete;

    const QList<AnsweredBox> &Boxes() const { return m_boxes; }
    QStringList Texts() const;

    // Called by the watcher.
    void Answer(QMessageBox *box);

private:
    QList<QMessageBox::StandardButton> m_answers;
    QList<AnsweredBox> m_boxes;
};

// Runs `action` and answers the boxes it opens; returns them.
QList<AnsweredBox> AnswerBoxes(const std::function<void()> &action,
                               QList<QMessageBox::StandardButton> answers = {});
