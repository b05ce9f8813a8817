/*
 * Program entry point: passes the command-line arguments to runVelarun and returns its exit code.
 */
#include "velarun/ui/app/Application.h"

int main(int argc, char** argv) { return velarun::ui::runVelarun(argc, argv); }
