#include "BudgetedPort.h"

BudgetedPort::BudgetedPort(std::unique_ptr<SerialPort> port) : port_(std::move(port)) {}

bool BudgetedPort::open(std::string_view name)
{
    last_ = Last::Other;
    return port_->open(name);
}

void BudgetedPort::close()
{
    last_ = Last::Other;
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
    budget_ += 1000 * (std::int64_t{multiplier} * static_cast<std::int64_t>(count) + constant);
}

std::size_t BudgetedPort::write(const std::uint8_t* bytes, std::size_t length)
{
    const CommTimeouts limits = port_->timeouts();
    spend(limits.writeTotalMultiplier, length, limits.writeTotalConstant);
    if (last_ != Last::EmptyRead)
        ++exchanges_;
    last_ = Last::Other;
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
    const bool drain = last_ == Last::TransmitPurge;
    last_ = got == 0 && !drain ? Last::EmptyRead : Last::Other;
    return got;
}

void BudgetedPort::purge(Purge what)
{
    last_ = what == Purge::TransmitAbort ? Last::TransmitPurge : Last::Other;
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
