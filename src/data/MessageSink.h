#pragma once

#include <QString>

namespace quorvel::data {

// Where the data layer sends the few messages it has to show; the window implements it with its message dialogs,
// tests with a recording one.
class IMessageSink
{
public:
    virtual ~IMessageSink() = default;
    virtual void showMessage(const QString& text) = 0;
};

// For callers that show nothing.
class NullMessageSink final : public IMessageSink
{
public:
    void showMessage(const QString&) override { }
};

} // namespace quorvel::data
