/*
 * Prints benchmark figures and computes the median used for them.
 */
#include "Figures.h"

#include <algorithm>
#include <cstdio>

void printFigure(const Figure& figure)
{
    std::printf("%s: %.3f %s (target %s)\n", figure.name.c_str(), figure.value, figure.unit.c_str(),
                figure.target.c_str());
    std::fflush(stdout);
}

double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    // Samples 4, 1, 3, 2 sort to 1, 2, 3, 4; middle is 2, giving (2 + 3) / 2 = 2.5.
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}
