#pragma once

#include <QObject>
#include <functional>
#include <map>

class QTimer;

namespace tavio {

// Where the window's repeating timers come from: Qt's timers in the program, a clock that
// tests move by hand. Every call and every tick is on the window's thread.
class TimerClock {
public:
    virtual ~TimerClock() = default;

    // Starts timer `id` with a period in ms, or restarts it with a new one; `tick` runs at every
    // expiry until Stop.
    virtual void Start(int id, int period, std::function<void()> tick) = 0;
    virtual void Stop(int id) = 0;
    // The period of a running timer, -1 when `id` is not running.
    virtual int Period(int id) const = 0;
};

// Qt's precise timers, one QTimer per id.
class QtTimerClock : public QObject, public TimerClock {
    Q_OBJECT
public:
    explicit QtTimerClock(QObject* parent = nullptr) : QObject(parent) {}

    void Start(int id, int period, std::function<void()> tick) override;
    void Stop(int id) override;
    int Period(int id) const override;

private:
    std::map<int, QTimer*> timers_;
};

}  // namespace tavio
