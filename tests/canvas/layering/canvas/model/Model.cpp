/*
 * Returns the base value 1 and includes only its own header.
 */
#include "canvas/model/Model.h"

int ModelValue() { return 1; }
