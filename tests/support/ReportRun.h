#pragma once

#include "Document.h"
#include "PreviewWindow.h"
#include "QuickRep.h"

#include <QStringList>
#include <QTimer>

#include <functional>

// What a command showed in the report's preview: the command runs; once the preview shows (after
// any message box the command puts up first), it is read and closed from the event loop the
// command waits in. Not shown: the command opened no preview.
struct PreviewRun {
    bool shown = false;
    TDocument document;
};

inline PreviewRun RunToPreview(TQuickRep &report, const std::function<void()> &command)
{
    PreviewRun run;
    QTimer poll; // dies with this call, also when the command raises before its preview
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (TQRPreview *window = report.PreviewWindow(); window && window->isVisible()) {
            run.shown = true;
            run.document = window->Document();
            poll.stop();
            window->close();
        }
    });
    poll.start();
    command();
    return run;
}

// The texts of the primitives of that name, in the order they were laid out: of one page, or of
// every page of a document in turn.
inline QStringList Texts(const TPage &page, const QString &name)
{
    QStringList texts;
    for (const TPrimitive *item : page.FindAll(name))
        texts.append(item->text);
    return texts;
}

inline QStringList Texts(const TDocument &document, const QString &name)
{
    QStringList texts;
    for (const TPage &page : document.pages)
        texts.append(Texts(page, name));
    return texts;
}

// A page as text, one primitive a line: for comparing whole layouts.
inline QString Describe(const TPage &page)
{
    QString text;
    for (const TPrimitive &item : page.items) {
        text += QStringLiteral("%1 %2,%3 %4x%5")
                    .arg(item.name)
                    .arg(item.rect.left())
                    .arg(item.rect.top())
                    .arg(item.rect.width())
                    .arg(item.rect.height());
        for (const TTextLine &line : item.lines)
            text += QStringLiteral(" [%1 @%2,%3]")
                        .arg(line.text)
                        .arg(line.baseline.x())
                        .arg(line.baseline.y());
        text += QLatin1Char('\n');
    }
    return text;
}

inline QStringList Describe(const TDocument &document)
{
    QStringList pages;
    for (const TPage &page : document.pages)
        pages.append(Describe(page));
    return pages;
}
