#pragma once

// Parses the command line and runs the chosen command; returns the exit status.
int RunTickerly(int argc, char* argv[]);
