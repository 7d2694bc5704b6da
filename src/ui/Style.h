#pragma once

#include <QIcon>
#include <QProxyStyle>

// The program's style: the platform's own, except for the pictures it would read from image
// files while the first windows are built, and for disabled text, which is drawn in a mid grey
// with a light emboss so that it stays readable on silver.
class TProgramStyle : public QProxyStyle {
public:
    // The disabled text colours of that look, set in a palette.
    static void SetDisabledText(QPalette &palette);
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                      bool enabled, const QString &text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    mutable QIcon m_extension; // drawn at the first request
};
