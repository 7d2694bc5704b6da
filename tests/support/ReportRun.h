#pragma once

#include "Document.h"
#include "PreviewWindow.h"
#include "QuickRep.h"

#include <QTimer>

#include <functional>

// What a command showed in its preview: the command runs, the preview is read and closed from the
// event loop the command waits in.
struct PreviewRun {
    bool shown = false;
    TDocument document;
};

inline PreviewRun RunToPreview(TQuickRep &report, const std::function<void()> &command)
{
    PreviewRun run;
    QTimer timer; // dies with this call, also when the command raises before its preview
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (TQRPreview *window = report.PreviewWindow()) {
            run.shown = true;
            run.document = window->Document();
            window->close();
        }
    });
    timer.start(0);
    command();
    return run;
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
