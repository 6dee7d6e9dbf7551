// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <utility>

// Runs a clean-up function when the scope is left, by return or by exception
template <class FuncT>
class Finally {
public:
    explicit Finally(FuncT&& func) noexcept : mFunc(std::move(func)), mbActive(true) {}

    Finally(Finally&& other) noexcept : mFunc(std::move(other.mFunc)), mbActive(other.mbActive) {
        other.mbActive = false;
    }

    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;
    Finally& operator=(Finally&&) = delete;

    ~Finally() noexcept {
        if (mbActive) {
            mFunc();
        }
    }

private:
    FuncT mFunc;
    bool mbActive;
};

template <class FuncT>
inline Finally<FuncT> finally(FuncT&& func) noexcept {
    return Finally<FuncT>(std::forward<FuncT>(func));
}
