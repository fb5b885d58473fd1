// A source that reaches up a layer, for the test of the layer check itself.
#include "app/VhWeb20CfgApp.h"
#include "common/VhcString.h"
