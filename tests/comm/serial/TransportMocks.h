/*
 * Replaces both transports with gMock classes, so a test can put either one behind its interface
 * without opening a port or a connection. A call with no action set returns gMock's default, false
 * for bool and 0 for the numbers, so a test that needs an open port or an accepted request must
 * set that itself.
 */
#pragma once

#include <gmock/gmock.h>

#include "comm/serial/HttpComMngIF.h"
#include "comm/serial/UsbComMngIF.h"

class MockUsbComMng : public UsbComMngIF {
public:
    MOCK_METHOD(void, SelfTest, (), (override));
    MOCK_METHOD(bool, OpenPort, (const std::string&), (override));
    MOCK_METHOD(bool, ClosePort, (), (override));
    MOCK_METHOD(bool, IsPortOpen, (), (override));
    /* gMock methods take no default arguments, so a call made on the mock type itself passes all
       five. */
    MOCK_METHOD(bool, ReserveSend, (uint16_t, const CmdParamMap&, SendQueuePosition, uint32_t, uint32_t), (override));
    MOCK_METHOD(size_t, WithdrawQueuedReads, (uint32_t), (override));
    MOCK_METHOD(bool, Receive, (), (override));
    MOCK_METHOD(bool, AnalyzeReceived, (), (override));
    MOCK_METHOD(uint8_t, CheckTimeout, (), (override));
    MOCK_METHOD(void, SetDataIF, (CComToDataIF*), (override));
    MOCK_METHOD(bool, SendNext, (), (override));
    MOCK_METHOD(size_t, GetSentCount, (), (override));
    MOCK_METHOD(size_t, GetReservedCount, (), (override));
};

class MockHttpComMng : public HttpComMngIF {
public:
    MOCK_METHOD(void, SetAddress, (const std::string&), (override));
    MOCK_METHOD(void, SetUserAndPassword, (const std::string&, const std::string&), (override));
    MOCK_METHOD(bool, ReserveSend, (uint16_t, const CmdParamMap&, SendQueuePosition, uint32_t, uint32_t), (override));
    MOCK_METHOD(size_t, WithdrawQueuedReads, (uint32_t), (override));
    MOCK_METHOD(bool, SendNext, (), (override));
    MOCK_METHOD(bool, Receive, (), (override));
    MOCK_METHOD(bool, AnalyzeReceived, (), (override));
    MOCK_METHOD(void, SetDataIF, (CComToDataIF*), (override));
    /* Returns int32_t where the USB mock returns uint8_t; override ties each to its own interface. */
    MOCK_METHOD(int32_t, CheckTimeout, (), (override));
    MOCK_METHOD(void, Close, (), (override));
};
