#pragma once

#include <string>
#include <vector>

// The last lines of every benchmark: one a figure, "name: value unit (target ...)", for a
// script to read.
struct Figure {
    std::string name;
    double value;
    std::string unit;
    std::string target; // "-" for a figure shown only to explain another
};

void printFigure(const Figure& figure);

// The middle of samples (the mean of the two middle ones for an even count); 0 for none.
double median(std::vector<double> samples);
