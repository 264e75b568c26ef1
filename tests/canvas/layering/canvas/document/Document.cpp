/*
 * Adds one to the model value, giving 2, using only the model.
 */
#include "canvas/document/Document.h"

#include "canvas/model/Model.h"

int DocumentValue() { return ModelValue() + 1; }
