/*
 * Builds the receiver before the handle that points to it; the default procedure answers 0.
 */
#include "win/window_messages_qt.h"

#include "window_message_receiver.h"

CWindowMessages::CWindowMessages()
    : m_receiver(std::make_unique<WindowMessageReceiver>(*this)), m_handle(*m_receiver) {}

CWindowMessages::~CWindowMessages() = default;

LRESULT CWindowMessages::WindowProc(UINT, WPARAM, LPARAM) { return 0; }
