#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A list of text lines, as a query's statement is kept: Clear, Add, and the text joined by line
// breaks. The owner is told of every change (a query closes itself when its statement changes).
class TStrings {
public:
    void Clear();
    void Add(const QString &line);
    int Count() const { return static_cast<int>(m_lines.size()); }
    const QString &operator[](int i) const { return m_lines[i]; }
    const QStringList &Lines() const { return m_lines; }
    QString Text() const { return m_lines.join(QLatin1Char('\n')); }

    std::function<void()> OnChange;

private:
    QStringList m_lines;
};
