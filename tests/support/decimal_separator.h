// The user's decimal separator changed for the life of the object (the
// previous one is put back afterwards): texts shown to the user and read
// from them follow it.
#ifndef SHEET_TESTS_SUPPORT_DECIMAL_SEPARATOR_H
#define SHEET_TESTS_SUPPORT_DECIMAL_SEPARATOR_H

#include <windows.h>

namespace testing_support {

class DecimalSeparator {
public:
    explicit DecimalSeparator(const char* separator)
    {
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_, sizeof saved_);
        ok_ = SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator) != 0;
    }
    ~DecimalSeparator() { SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_); }
    DecimalSeparator(const DecimalSeparator&) = delete;
    DecimalSeparator& operator=(const DecimalSeparator&) = delete;
    bool ok() const { return ok_; }

private:
    char saved_[10] = ".";
    bool ok_ = false;
};

}  // namespace testing_support

#endif
