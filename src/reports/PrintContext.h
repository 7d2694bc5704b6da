#pragma once

#include <QString>

class TRowSource;

// What a band element sees while it is laid out: today's day text and the row being printed.
struct TPrintContext {
    QString today;
    const TRowSource *driving = nullptr; // the report's driving rows
    int row = 0;                         // the driving row of the band; 0 outside detail bands
};
