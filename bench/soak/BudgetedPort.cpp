/*
 * Forwards each port call to the wrapped port and keeps two accounts on the way. read() and
 * write() charge their worst-case blocking time to budget_, and sinceWrite_ remembers what
 * followed one write so that the next can be classed as a new exchange or a retry.
 */
#include "BudgetedPort.h"

BudgetedPort::BudgetedPort(std::unique_ptr<SerialPort> port) : port_(std::move(port)) {}

OpenOutcome BudgetedPort::open(std::string_view name)
{
    sinceWrite_ = {};
    return port_->open(name);
}

void BudgetedPort::close()
{
    sinceWrite_ = {};
    port_->close();
}

bool BudgetedPort::isOpen() const
{
    return port_->isOpen();
}

CommTimeouts BudgetedPort::timeouts() const
{
    return port_->timeouts();
}

void BudgetedPort::setTimeouts(const CommTimeouts& timeouts)
{
    port_->setTimeouts(timeouts);
}

void BudgetedPort::spend(std::uint32_t multiplier, std::size_t count, std::uint32_t constant)
{
    // Widened to 64 bits before multiplying, so that large values do not wrap; 10 ms by 25 bytes
    // plus 100 ms adds 350000 microseconds.
    budget_ += 1000 * (std::int64_t{multiplier} * static_cast<std::int64_t>(count) + constant);
}

std::size_t BudgetedPort::write(const std::uint8_t* bytes, std::size_t length)
{
    const CommTimeouts limits = port_->timeouts();
    // Charged before the call can block, so pendingBudget() already covers it.
    spend(limits.writeTotalMultiplier, length, limits.writeTotalConstant);
    const bool retry =
        !sinceWrite_.transmitPurge &&
        (sinceWrite_.reads > 1 || (sinceWrite_.reads == 1 && sinceWrite_.firstReadEmpty));
    // Write, empty read, write counts one exchange; write, one read with data, write counts two.
    if (!retry)
        ++exchanges_;
    sinceWrite_ = {};
    const std::size_t sent = port_->write(bytes, length);
    if (sent != 0)
        ++requests_;
    return sent;
}

std::size_t BudgetedPort::read(std::uint8_t* bytes, std::size_t capacity)
{
    const CommTimeouts limits = port_->timeouts();
    spend(limits.readTotalMultiplier, capacity, limits.readTotalConstant);
    const std::size_t got = port_->read(bytes, capacity);
    if (sinceWrite_.reads++ == 0)
        sinceWrite_.firstReadEmpty = got == 0;
    return got;
}

void BudgetedPort::purge(Purge what)
{
    if (what == Purge::TransmitAbort)
        sinceWrite_.transmitPurge = true;
    port_->purge(what);
}

void BudgetedPort::flushInput()
{
    port_->flushInput();
}

bool BudgetedPort::deviceGone() const
{
    return port_->deviceGone();
}
