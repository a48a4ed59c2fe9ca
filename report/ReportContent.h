#pragma once

#include "SettingsBlock.h"
#include "VehicleRecord.h"

#include <QChar>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What the customer's report tells: plain texts, the numbers already written as the window
// writes them, so that the page only lays them out.

struct ReportValue {
    QString name;  // as the window labels it
    QString value; // as the window shows it
    QString unit;  // empty where there is none
    // Not what the module holds: edited, or opened from a file, and not written.
    bool differs = false;
};

struct ReportContent {
    std::optional<VehicleRecord> vehicle;
    QDateTime issuedAt;
    QString port;     // empty: not connected
    QString firmware; // empty: unknown
    // Where the values come from when it is not the window: "Arquivo Gol.zelvo, salvo em …".
    QString origin;
    // The marks tell what differs from a module read on this connection.
    bool comparedWithModule = false;
    std::vector<ReportValue> settings; // the fields and the idle speed, in Gravar's order
    std::vector<ReportValue> switches;
    std::vector<ReportValue> learnt; // MAP and Sonda/RPM; empty when not read
    std::optional<QString> mixture;  // the mixture correction programmed, "12,5 %"
    QImage chart;                    // the live values of the last minutes; null without any
};

// The words for a switch and for a learnt state.
QString switchText(bool on);
QString learntText(bool learnt);
// The mixture correction byte (1/64 steps) as a percentage, numbers with decimalPoint.
QString mixtureText(std::uint8_t correction, QChar decimalPoint);

// The settings, switches, learnt state and mixture of block as the window shows them once it is
// opened: the idle speed at factor 1, nothing marked.
void describeBlock(const SettingsBytes& block, QChar decimalPoint, ReportContent& content);
