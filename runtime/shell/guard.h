#pragma once

#include <QObject>

#include <functional>

/// Runs the handler of one event. An unexpected failure ends that event only: its transaction rolls back, the user
/// is told, and the program keeps running. Gives false after such a failure.
bool guarded(const std::function<void()>& handler);

/// Destroys an object once no handler is running any more, so never from inside its own.
void destroyWhenIdle(QObject* object);
