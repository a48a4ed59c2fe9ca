#pragma once

#include "LiveRead.h"

#include <QString>

// How the chart names, colours and scales each live value. The range is where an axis starts;
// it grows to take in the values drawn.
struct ChartQuantity {
    QString name;
    QString unit;
    int decimals; // as the readout shows the value
    unsigned rgb;
    double low;
    double high;
};

const ChartQuantity& chartQuantity(LiveValue value);

// "Correção (%)": the caption of its switch and the title of its axis.
QString chartCaption(LiveValue value);
