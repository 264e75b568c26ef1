/*
 * Declares ModelValue, the base that each layer above adds to.
 */
#pragma once

int ModelValue();
