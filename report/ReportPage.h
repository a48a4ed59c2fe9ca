#pragma once

#include <QSize>
#include <QSizeF>

class QPainter;
struct ReportContent;

// The report's page: A4, in points.
inline constexpr QSizeF ReportPageSize(595.276, 841.890);
// The size in pixels, and so the shape, of the chart picture the page makes room for: drawn at
// the page's width, with fonts of a window's size.
inline constexpr QSize ReportChartSize(900, 440);

// Draws the report onto the painter's device, the A4 page scaled to fill it, its shape kept,
// from the top left. The longest texts a vehicle record may hold fit the page: what would not is
// cut, and the cut said by an ellipsis. Every text is black and every mark a character (a value
// that differs from the module's gets an asterisk, explained below the values), so that the page
// reads alike in black and white.
void drawReport(QPainter& painter, const ReportContent& content);
