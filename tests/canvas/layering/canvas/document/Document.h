/*
 * Declares DocumentValue, which is built on the model's value.
 */
#pragma once

int DocumentValue();
