// The one exception type of the system, an error code with a fixed message text.
#pragma once

class ThreadException {
  public:
    // The error codes; only these are ever constructed.
    enum {
        kUnknownMutexError = 0,
        kAlreadyLocked = 1,
        kNotOwner = 2,
        kUnknownSemaphoreError = 3,
        kSemaphoreOverflow = 4,
        kThreadCreateFailed = 5,
        kUnknownError = 6
    };

    explicit ThreadException(int code);
    ThreadException(const ThreadException& other);
    ThreadException& operator=(const ThreadException& other);
    ~ThreadException();

    // The message text of the code, followed by one line feed (null when the copy could not be allocated).
    operator const char*() const { return m_message; }
    int getCode() const { return m_code; }

    // The fixed text of a code, without the line feed; codes outside the table give the code-6 text.
    static const char* textOf(int code);

  private:
    int m_code;
    char* m_message;
};
