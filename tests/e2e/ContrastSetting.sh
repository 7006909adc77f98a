#!/usr/bin/env bash
# LCD_VOP and LCD_BIAS change the set Vop and bias system commands of the start-up and nothing else;
# set to the empty string they are taken as unset, and the start-up is the usual one, byte for byte.
source "$(dirname "$0")/lib.sh"

start_x

# Starts Project1 with LCD_VOP=$1 and LCD_BIAS=$2, ends it with "ende" once the start-up is in the
# trace, and checks that the trace is exactly lcdwire's steps "${@:3}".
run_with() {
    LCD_VOP=$1 LCD_BIAS=$2 start_app
    wait_trace "$STARTUP"
    click 584 28  # ende
    wait_exit 0
    expect_one_trailing_zero
    expect_trace_before_exit "${@:3}"
}

run_with 0x50 4 startup 50 4
run_with 127 0 startup 7f 0
run_with "" "" startup
echo "PASS"
