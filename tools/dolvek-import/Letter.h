#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// One letter of the old table, its values in the register's terms.
struct Letter {
    static constexpr int TextCount = 12;
    // The text columns, in the register's stored order: every column but ID and Datum.
    static QStringList TextColumns();

    qint32 id = 0;
    std::optional<QDate> datum;
    std::array<std::optional<QString>, TextCount> texts;
};
