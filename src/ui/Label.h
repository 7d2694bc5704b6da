#pragma once

#include <QLabel>

// A static text with a fixed place, size, font and background.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);
    void SetCaption(const QString &caption) { setText(caption); }
    QString Caption() const { return text(); }
};
