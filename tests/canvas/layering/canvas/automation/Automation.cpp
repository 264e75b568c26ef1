/*
 * Adds view and document values: 3 plus 2 gives 5.
 */
#include "canvas/automation/Automation.h"

#include "canvas/document/Document.h"
#include "canvas/view/View.h"

int AutomationValue() { return ViewValue() + DocumentValue(); }
