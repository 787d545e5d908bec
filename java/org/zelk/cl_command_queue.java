package org.zelk;

/** An OpenCL cl_command_queue handle, owned by the Java side. */
public final class cl_command_queue extends NativePointerObject
{
    public cl_command_queue()
    {
    }
}
