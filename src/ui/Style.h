#pragma once

#include <QIcon>
#include <QProxyStyle>

// The program's style: the platform's own, except for the pictures it would read from image
// files while the first windows are built.
class TProgramStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    mutable QIcon m_extension; // drawn at the first request
};
