#pragma once

#include <QString>

#include "Models/Enumerations.h"

namespace quillory {

// The phase of the Pomodoro cycle.
enum class PomodoroPhase { writing, shortBreak, longBreak };

// How the statistics panel times a session; stored by its raw text.
enum class TimerMode { freeWrite, pomodoro };
QUILLORY_RAW_ENUM(TimerMode, {TimerMode::freeWrite, QStringLiteral("freeWrite")},
                  {TimerMode::pomodoro, QStringLiteral("pomodoro")});

}  // namespace quillory
