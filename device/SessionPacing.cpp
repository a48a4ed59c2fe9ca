/*
 * Pairs two separate 500 ms tick sources with the steady clock.
 */
#include "SessionPacing.h"

SessionPacing SessionPacing::standard()
{
    return {makeTimerTicks(LiveReadInterval), makeTimerTicks(PollInterval),
            [] { return std::chrono::steady_clock::now(); }};
}
