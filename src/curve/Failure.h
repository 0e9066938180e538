// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace vyuneta {

// How an operation that can fail went wrong, so that the caller can choose its answer (the
// renderer's exit status, say) without reading the text.
enum class FailureKind {
    Refused, // the input was wrong: an option, a name, a file that is not what was asked for
    Failed,  // the work itself could not be done: a read, a write, the memory
};

// Why an operation failed: its kind, what it happened to (an option, a path) and what the user
// reads of it. A lower layer that leaves the sentence to its caller says instead what happened:
// the system's errno (or a code of its own) and, where the sentence needs one, a number.
struct Failure {
    FailureKind kind = FailureKind::Failed;
    QString subject;
    QString text;
    int error = 0;
    qint64 count = 0;
};

// Nothing, for an operation that only succeeds or fails.
struct Done {};

// The value of an operation that can fail, or its failure.
template <class T = Done> class Outcome {
public:
    Outcome(T value) : state_(std::move(value)) {}
    Outcome(Failure failure) : state_(std::move(failure)) {}

    explicit operator bool() const { return state_.index() == 0; }
    const T& operator*() const& { return std::get<0>(state_); }
    T& operator*() & { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    const T* operator->() const { return &std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }
    // The failure; an empty one where the operation succeeded.
    const Failure& failure() const {
        static const Failure none;
        return state_.index() == 1 ? std::get<1>(state_) : none;
    }

private:
    std::variant<T, Failure> state_;
};

} // namespace vyuneta
