/*
 * Each token owns one State, and child links a fresh State to its parent's. Both queries walk that
 * chain upward, so a request on any ancestor is seen by every descendant, but never the other way.
 */
#include "stoptoken.h"

StopToken::StopToken() : m_state(std::make_shared<State>()) {}

StopToken StopToken::child() const
{
    StopToken made;
    made.m_state->parent = m_state;
    return made;
}

void StopToken::requestStop() const
{
    m_state->stop = true;
}

void StopToken::requestEnd() const
{
    m_state->end = true;
}

bool StopToken::stopRequested() const
{
    for (const State* state = m_state.get(); state; state = state->parent.get()) {
        if (state->stop || state->end)
            return true;
    }
    return false;
}

bool StopToken::endRequested() const
{
    for (const State* state = m_state.get(); state; state = state->parent.get()) {
        if (state->end)
            return true;
    }
    return false;
}
