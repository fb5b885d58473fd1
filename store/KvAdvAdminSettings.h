#pragma once
// The administrators slot: whether the list is in force, and the list.

#include "common/VhcString.h"
#include "store/KvAdministrators.h"

class CKvAdvAdminSettings
{
public:
    CKvAdvAdminSettings();
    CKvAdvAdminSettings(const CKvAdvAdminSettings&) = delete;
    CKvAdvAdminSettings& operator=(const CKvAdvAdminSettings&) = delete;
    virtual ~CKvAdvAdminSettings();

    void Reset();
    // Reads the unscrambled slot text: a head, the flag, then one administrator per field up
    // to the first empty field.
    void Parse(const CVhcString& plainText);
    // The unscrambled slot text with a head of three random numbers 0-255.
    CVhcString& Format(CVhcString& result) const;

    int Enabled; // the list is in force
    CKvAdministrators Administrators;
};
