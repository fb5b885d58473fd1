/*
 * Builds the administrators list on the list base with fixed constructor arguments.
 */
#include "store/KvAdministrators.h"

CKvAdministrators::CKvAdministrators() : CVhcList(1, "") {}

CKvAdministrators::~CKvAdministrators() = default;
